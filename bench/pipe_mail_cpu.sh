#!/usr/bin/env bash
# Whole-process CPU and memory of the reference bar (bench/reference_pipe.cfg) as it is, with
# two traffic cells added, and with a mailbox cell checked every 60 s over TLS (STLS against
# a Dovecot started here on loopback, with a throw-away certificate authority that the run
# trusts through OpenSSL's SSL_CERT_FILE), side by side with the peers through the peers'
# measuring script. Nothing is built here: hand it the bin folder of a build.
#
#   bench/pipe_mail_cpu.sh [BIN_DIR] [measure.sh options...]
#   e.g. S=60 bench/pipe_mail_cpu.sh build/release/bin -n 1 -p gkrellm
set -uo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
[ $# -gt 0 ] && shift
peers=${PEERS_DIR:-$root/../shared/peers}
export S=${S:-60}
[ -x "$bin/tvx_pipe" ] || { echo "no tvx_pipe in $bin" >&2; exit 2; }
[ -x "$peers/measure.sh" ] || { echo "no measure.sh in $peers (set PEERS_DIR)" >&2; exit 2; }
dovecot=/usr/sbin/dovecot
[ -x "$dovecot" ] || { echo "no $dovecot (Debian package dovecot-pop3d)" >&2; exit 2; }

work=$(mktemp -d /tmp/pipe-mail-cpu.XXXXXX)
chmod 755 "$work"
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# ---- the mail server: one user with three messages, TLS offered through STLS ----
cd "$work" || exit 2
ec="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
{
  openssl req -x509 $ec -keyout ca.key -out ca.pem -days 2 -subj "/CN=Tavix bench authority" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign &&
    openssl req $ec -keyout server.key -out server.csr -subj /CN=localhost &&
    printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' > server.ext &&
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext -out server.pem &&
    chmod 644 server.key
} > openssl.log 2>&1 || { cat openssl.log >&2; exit 2; }
mkdir -p run mail/tester/Maildir/{cur,new,tmp}
for n in 1 2 3; do printf 'Subject: %s\r\n\r\nhello\r\n' "$n" > "mail/tester/Maildir/new/$n.msg"; done
echo 'tester:{PLAIN}Sesame-42' > passwd
if [ "$(id -u)" -eq 0 ]; then
  internal=dovecot group=dovecot login=dovenull mail_user=dovecot
  chown -R dovecot:dovecot mail
else
  internal=$(id -un) group=$(id -gn) login=$(id -un) mail_user=$(id -un)
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat > dovecot.conf <<CONF
base_dir = $work/run
state_dir = $work/run
log_path = $work/dovecot.log
instance_name = tvx-bench-$$
protocols = pop3
listen = 127.0.0.1
disable_plaintext_auth = no
auth_mechanisms = plain
default_internal_user = $internal
default_internal_group = $group
default_login_user = $login
first_valid_uid = 1
passdb {
  driver = passwd-file
  args = $work/passwd
}
userdb {
  driver = static
  args = uid=$(id -u $mail_user) gid=$(id -g $mail_user) home=$work/mail/%u
}
mail_location = maildir:~/Maildir
ssl = yes
ssl_cert = <$work/server.pem
ssl_key = <$work/server.key
service anvil {
  chroot =
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    port = $port
  }
  inet_listener pop3s {
    port = 0
  }
}
CONF
"$dovecot" -F -c "$work/dovecot.conf" &
server=$!
for _ in $(seq 200); do (exec 3<> "/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.05; done

# ---- the three bars: the reference cells, plus two traffic cells, plus one mailbox ----
iface=$(awk -F: 'NR > 2 { gsub(/ /, "", $1); if ($1 != "lo") { print $1; exit } }' /proc/net/dev)
with_cells() {  # with_cells FILE COUNT "cellNNN=..." lines...
  local file=$1 count=$2
  shift 2
  awk -v count="$count" -v extra="$(printf '%s\n' "$@")" '
    /^\[cells\]/ { print; getline; print "count=" count; print extra; next } { print }' \
    "$root/bench/reference_pipe.cfg" > "$file"
}
cp "$root/bench/reference_pipe.cfg" reference.cfg
with_cells traffic.cfg 12 "cell010=trafin,-default-,In,In: ,,1,1160" "data010=${iface:-lo}" \
  "cell011=trafout,-default-,Out,Out: ,,1,1160" "data011=${iface:-lo}"
with_cells mail.cfg 11 "cell010=pop3peek,-default-,Mail,Mail: ,no mail,60,904" \
  "data010=tester:Sesame-42@localhost:$port"
mkdir -p config runtime && chmod 700 runtime
run="env XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SSL_CERT_FILE=$work/ca.pem $bin/tvx_pipe"
cd "$root" || exit 2
"$peers/measure.sh" "$@" \
  "tvx_pipe=$run $work/reference.cfg" \
  "tvx_pipe+traffic=$run $work/traffic.cfg" \
  "tvx_pipe+mail_tls=$run $work/mail.cfg"
echo "== the mail server's log (a check every 60 s):"
grep -c 'Login: user=<tester>' "$work/dovecot.log"

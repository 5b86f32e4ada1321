// Event semaphores, threads, DosSleep and the date on the manual clock, and run-time
// module binding.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/activity.h"
#include "platform/dos/dos.h"
#include "platform/testing/settle.h"

namespace {

// Each test runs with a VirtualDesktop in place. desktop_.clock() is the clock whose advance moves
// DosGetDateTime forward.
class Sync : public ::testing::Test {
 protected:
  tvx::testing::VirtualDesktop desktop_;
};

// Kept global because the thread entry gets only an unused PVOID.
HEV shared_sem = 0;
std::atomic<int> wakes{0};
std::atomic<APIRET> last_wait{NO_ERROR};

// Each round resets the semaphore before waiting, so one post gives one wake. Without the reset,
// the posted state would let the next wait return at once and count extra wakes.
void waiter(PVOID) {
  for (;;) {
    ULONG posts;
    DosResetEventSem(shared_sem, &posts);
    const APIRET rc = DosWaitEventSem(shared_sem, SEM_INDEFINITE_WAIT);
    last_wait = rc;
    if (rc != NO_ERROR) return;  // the semaphore was closed: the thread ends
    ++wakes;
  }
}

TEST_F(Sync, PostWakesAWaiterAndClosingEndsIt) {
  // Names must be unique: a second create with the same name fails with ERROR_DUPLICATE_NAME.
  ASSERT_EQ(DosCreateEventSem("\\SEM32\\TEST_T1", &shared_sem, 0, FALSE), NO_ERROR);
  HEV duplicate;
  EXPECT_EQ(DosCreateEventSem("\\SEM32\\TEST_T1", &duplicate, 0, FALSE), ERROR_DUPLICATE_NAME);
  TID tid;
  ASSERT_EQ(DosCreateThread(&tid, waiter, 0, 0, 12288), NO_ERROR);
  // settle() is expected to return only once the new thread has reset and is blocked, so the first
  // post cannot be cleared by that reset.
  ASSERT_TRUE(tvx::testing::settle());
  // After each post and settle, the waiter has woken, counted and gone back to waiting, so wakes
  // matches the round number.
  for (int i = 1; i <= 3; ++i) {
    DosPostEventSem(shared_sem);
    ASSERT_TRUE(tvx::testing::settle());
    EXPECT_EQ(wakes.load(), i);
  }
  // Closing the semaphore ends the waiter's wait with ERROR_INVALID_HANDLE, so its thread returns
  // and DosWaitThread completes.
  DosCloseEventSem(shared_sem);
  EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(last_wait.load(), ERROR_INVALID_HANDLE);
}

// A thread that holds its wake-ups back (a burst of posts) and then waits for an answer
// sends them before it blocks: the one that answers is woken.
HEV ask_sem = 0, answer_sem = 0;
std::atomic<bool> answered{false};

// Posts the answer only if its wait ended normally, so closing ask_sem lets it return without
// posting.
void answerer(PVOID) {
  if (DosWaitEventSem(ask_sem, SEM_INDEFINITE_WAIT) == NO_ERROR) DosPostEventSem(answer_sem);
}

// The post of ask_sem happens while wakes are held. They go out when this thread blocks on
// answer_sem, which lets the answerer run and post the answer.
void asker(PVOID) {
  const tvx::HeldWakes held;
  DosPostEventSem(ask_sem);
  answered = DosWaitEventSem(answer_sem, SEM_INDEFINITE_WAIT) == NO_ERROR;
}

TEST_F(Sync, WakesHeldBackGoOutBeforeTheHolderWaits) {
  answered = false;
  // A null name makes an unnamed semaphore, which cannot collide with a named one.
  ASSERT_EQ(DosCreateEventSem(nullptr, &ask_sem, 0, FALSE), NO_ERROR);
  ASSERT_EQ(DosCreateEventSem(nullptr, &answer_sem, 0, FALSE), NO_ERROR);
  TID first, second;
  ASSERT_EQ(DosCreateThread(&first, answerer, 0, 0, 12288), NO_ERROR);
  // The answerer must already wait on ask_sem before the asker starts, so the asker's post has
  // someone to wake.
  ASSERT_TRUE(tvx::testing::settle());
  ASSERT_EQ(DosCreateThread(&second, asker, 0, 0, 12288), NO_ERROR);
  EXPECT_TRUE(tvx::testing::settle());
  EXPECT_TRUE(answered.load());
  DosCloseEventSem(ask_sem);
  DosCloseEventSem(answer_sem);
  EXPECT_EQ(DosWaitThread(&first, DCWW_WAIT), NO_ERROR);
  EXPECT_EQ(DosWaitThread(&second, DCWW_WAIT), NO_ERROR);
}

TEST_F(Sync, TimeoutsAndSleepRunOnPlatformTime) {
  HEV sem;
  ASSERT_EQ(DosCreateEventSem(nullptr, &sem, 0, FALSE), NO_ERROR);
  // Waiting with SEM_IMMEDIATE_RETURN on an unposted semaphore reports ERROR_TIMEOUT instead of
  // blocking.
  EXPECT_EQ(DosWaitEventSem(sem, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT);
  std::atomic<bool> slept{false};
  TID tid;
  // The lambda captures nothing, so it converts to a thread-function pointer; the flag arrives
  // through the PVOID argument instead.
  DosCreateThread(&tid, [](PVOID flag) {
    DosSleep(5000);
    *static_cast<std::atomic<bool>*>(flag) = true;
  }, &slept, 0, 12288);
  // At 4000 ms of platform time the 5000 ms sleep is still running; the next 1000 ms ends it.
  tvx::testing::pass_ms(4000);
  EXPECT_FALSE(slept);
  tvx::testing::pass_ms(1000);
  EXPECT_TRUE(slept);
  DosWaitThread(&tid, DCWW_WAIT);
  EXPECT_EQ(DosPostEventSem(sem), NO_ERROR);
  // A second post while already posted returns ERROR_ALREADY_POSTED yet is still counted, so the
  // reset reports 2 posts.
  EXPECT_EQ(DosPostEventSem(sem), ERROR_ALREADY_POSTED);
  ULONG posts = 0;
  EXPECT_EQ(DosResetEventSem(sem, &posts), NO_ERROR);
  EXPECT_EQ(posts, 2u);
  DosCloseEventSem(sem);
}

TEST_F(Sync, DateTimeFollowsTheClockAndRefusesImpossibleDates) {
  DATETIME dt;
  ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
  EXPECT_EQ(dt.year, 2024);
  EXPECT_EQ(dt.month, 3);
  EXPECT_EQ(dt.day, 5);
  // Weekdays count from Sunday as 0.
  EXPECT_EQ(dt.weekday, 2);  // a Tuesday
  // A February day that does not exist is refused, and the stored date stays as it was.
  dt.month = 2;
  dt.day = 30;
  EXPECT_NE(DosSetDateTime(&dt), NO_ERROR);
  DATETIME after;
  DosGetDateTime(&after);
  EXPECT_EQ(after.month, 3);
  dt.month = 12;
  dt.day = 31;
  dt.hours = 23;
  EXPECT_EQ(DosSetDateTime(&dt), NO_ERROR);
  // The date was set to one hour before the year ends, so advancing the desktop clock by 3600 *
  // 1000 ms rolls it into the first day of the next year.
  desktop_.clock().advance_ms(3600 * 1000);
  DosGetDateTime(&after);
  EXPECT_EQ(after.year, 2025);
  EXPECT_EQ(after.month, 1);
  EXPECT_EQ(after.day, 1);
  // The 32-bit millisecond count from DosQuerySysInfo is the low half of the 64-bit one.
  uint64_t ms64;
  DosQueryMsCount64(&ms64);
  ULONG ms32;
  DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &ms32, sizeof ms32);
  EXPECT_EQ(ms32, static_cast<ULONG>(ms64));
}

// Its address serves only as an entry the lookups can be checked against.
void entry_point() {}

TEST(Modules, EntryPointsBindAndCanBeWithdrawn) {
  // The same function is registered once under an ordinal and once under a name, and each form of
  // lookup finds it.
  tvx::dos::register_entry("TESTMOD.DLL", 976, nullptr, entry_point);
  tvx::dos::register_entry("TESTMOD.DLL", 0, "SOCKET", entry_point);
  HMODULE mod;
  char failed[32];
  // On failure the missing module's name is copied into the caller's buffer.
  EXPECT_EQ(DosLoadModule(failed, sizeof failed, "NOSUCH.DLL", &mod), ERROR_MOD_NOT_FOUND);
  EXPECT_STREQ(failed, "NOSUCH.DLL");
  ASSERT_EQ(DosLoadModule(failed, sizeof failed, "TESTMOD.DLL", &mod), NO_ERROR);
  PFN fn = nullptr;
  EXPECT_EQ(DosQueryProcAddr(mod, 976, nullptr, &fn), NO_ERROR);
  EXPECT_EQ(fn, entry_point);
  EXPECT_EQ(DosQueryProcAddr(mod, 0, "SOCKET", &fn), NO_ERROR);
  // withdraw_entry hides the entry while the module stays loaded; restore_entries brings it back.
  tvx::dos::withdraw_entry("TESTMOD.DLL", 0, "SOCKET");
  EXPECT_NE(DosQueryProcAddr(mod, 0, "SOCKET", &fn), NO_ERROR);
  tvx::dos::restore_entries();
  EXPECT_EQ(DosQueryProcAddr(mod, 0, "SOCKET", &fn), NO_ERROR);
  EXPECT_EQ(DosFreeModule(mod), NO_ERROR);
  // A resource module is found by handle query whatever the case of its name, but DosLoadModule
  // will not load it.
  HMODULE res = tvx::dos::register_resource_module("TESTRES.DLL");
  HMODULE found;
  EXPECT_EQ(DosQueryModuleHandle("testres.dll", &found), NO_ERROR);
  EXPECT_EQ(found, res);
  EXPECT_EQ(DosLoadModule(nullptr, 0, "TESTRES.DLL", &found), ERROR_MOD_NOT_FOUND);
}

}  // namespace

// A program's main window: the invisible floating frame (task list, icon, no title bar and
// no border) with its client, whose window procedure is the program's message table over
// the program's state. The state is handed over at creation and kept in the client's
// QWL_USER word from WM_CREATE on.
#pragma once

#include <span>

#include "kit/dispatch.h"
#include "platform/win/win.h"

namespace tvx::kit {

// Creates the frame (id `frame_id`, which is also its icon's) with a client of the
// registered `client_class`, handing `state` to the client's WM_CREATE. Returns the frame
// (0 on failure) and puts the client in *client.
HWND create_floating_frame(const char* client_class, ULONG frame_id, void* state, HWND* client);

// The state of a client made by create_floating_frame (null for other windows). At
// WM_CREATE it takes the state being handed over and keeps it.
void* client_state(HWND client, ULONG msg);

// A client window procedure made from a message table: the handler of the message's row
// with the client's state, else the default window procedure.
template <class State, const auto& Rows>
MRESULT routed_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (auto* s = static_cast<State*>(client_state(hwnd, msg))) {
    if (const MessageRow<State>* row = find_message<State>(Rows, msg)) return row->run(*s, hwnd, mp1, mp2);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace tvx::kit

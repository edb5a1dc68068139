// The first numbers of a program's own window messages. Libraries without
// windows define from them the messages they post or send to the tools'
// windows; the window layer's messages are in afx/winmsg.h.
#pragma once

#define WM_USER 0x0400
#define WM_APP 0x8000

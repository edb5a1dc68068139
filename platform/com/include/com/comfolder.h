// The per-user folder that holds the sockets of local servers:
// $XDG_RUNTIME_DIR/orrisant-com when the session names a runtime folder,
// else <temporary folder>/orrisant-com-<uid>. Only its owner may enter it
// (mode 0700), so only the same user reaches a server; a folder with looser
// rights, another owner or a symbolic link in its place is refused.
#pragma once

#include <com/objbase.h>

#include <string>

// The folder's path (whether or not it exists).
PLATFORMCOM_EXPORT std::string ComSocketFolderPath();
// Creates the folder when missing and checks it. Empty on success, else the
// reason it is refused.
PLATFORMCOM_EXPORT std::string ComPrepareSocketFolder();
// The socket of a class's server in that folder: "<clsid without braces>.sock".
PLATFORMCOM_EXPORT std::string ComSocketPath(REFCLSID rclsid);

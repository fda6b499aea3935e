#pragma once
// What the parts of the Qt implementation of the OS layer share.

#include "os/os.h"

#include <QString>
#include <optional>

namespace norvex::os::qt {

// Qt needs its application object before any window; the engine reuses the one made here.
void ensureApplication();

// Sends `message` to every live top-level window, as the system does for setting changes.
void broadcast(std::uint32_t message);

// The file that stands for the current user's registry ("REGEDIT4"/"Windows Registry Editor"
// text format): $NORVEX_USER_REGISTRY, else "norvex-workspace/user.reg" in the user's config
// folder.
QString userRegistryPath();

// Starts following the user's registry file and the desktop's colour-scheme setting; each
// change is broadcast as the colourisation-changed message. Idempotent.
void followColourScheme();

// The desktop's colour scheme: true for a dark, false for a light preference, nothing when
// the desktop states none.
std::optional<bool> desktopPrefersDark();

} // namespace norvex::os::qt

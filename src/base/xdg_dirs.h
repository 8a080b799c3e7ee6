#pragma once

// The XDG base directory variables hold absolute paths; a relative one is
// to be ignored (the XDG rules), but Qt takes it as it is, relative to
// whatever folder the program runs in. Called before the application is
// made, this unsets every relative one, so the defaults apply.
void IgnoreRelativeXdgDirectories();

#pragma once

// Settings that enable or disable other settings.

class Fields;

// `contrast` is editable exactly while `contrastUnlock` is checked.
void ContrastUnlockClick(Fields& f);
// `repeatcallreject` is usable unless repeat call check is "Disable".
void RepeatCallCheckChange(Fields& f);
// The delete-menu options are usable exactly while "Del menu" is checked.
void PrivateFunControlClick(Fields& f);
// The OTA-kill state can be cleared but never set: once unchecked, the box
// is disabled.
void OtaKillCmdClick(Fields& f);

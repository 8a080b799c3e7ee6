#pragma once

#include <QString>

// Outside text (a file name, a pager's serial) as it may be shown on a
// terminal or in the log: every control character but the tab (C0, DEL,
// C1) written visibly as \xNN, so that none can move the cursor, set a
// title, clear the screen or start a forged line. Everything else is kept.
QString VisibleText(const QString& text);

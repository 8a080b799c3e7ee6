#pragma once

// The window in the user's language: the program's catalogue for the
// locale (built into the program) and Qt's own for its dialogs. Files and
// the command line stay English whatever is installed.

#include <QLocale>

// Installs the catalogues for the locale (the user's by default, as Qt
// chooses from LANGUAGE, LC_ALL, LC_MESSAGES and LANG); replaces those
// installed before. False when the program has none for it (English).
bool InstallTranslations(const QLocale& locale = QLocale());
// Back to the program's own English.
void RemoveTranslations();

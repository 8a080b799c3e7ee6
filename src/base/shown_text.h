#pragma once

// What the user reads, in the user's language: an English text of the
// program translated by Qt's catalogue (the source itself where no
// translation is installed, as on the command line, or none is there).
// A text made from a template ("Address 3, in use", "Saved data to
// /tmp/a.bin") is translated by the template it was made from, which
// each table of texts registers, its arguments shown in turn (what no
// catalogue entry knows stays as it is: a file name, a serial).

#include <QString>
#include <QStringList>

// The context every text of the program is translated in.
inline constexpr const char* kTextContext = "pagerprog";

// The English text as the user reads it.
QString Shown(const QString& english);
// Whether a catalogue is installed (the window's start says so); without
// one every text shows as it is, unlooked-up.
void SetTranslated(bool translatedNow);

// Templates texts are made from: their literal parts with %1..%9 between
// ("%i" stands for %1). Each must also stand where lupdate finds it
// (QT_TRANSLATE_NOOP with kTextContext). The log's, and the fixed texts a
// file name follows ("Saved data to " + file), are known from the start
// (LogTemplates, LogPrefixes).
void RegisterTemplates(const QStringList& templates);
// A template registered and given back, to be filled in with arg():
// Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, in use")).arg(n).
QString Template(const char* source);

#pragma once

// What the user reads, in the user's language: an English text of the
// program translated by Qt's catalogue (the source itself where no
// translation is installed, as on the command line, or none is there).
// A text made from a template ("Address 3, in use", "Saved data to
// /tmp/a.bin") is translated by the template it was made from, which
// each table of texts registers: the arguments stay as they were, or are
// translated themselves when they are texts of the catalogue.

#include <QString>
#include <QStringList>

// The context every text of the program is translated in.
inline constexpr const char* kTextContext = "pagerprog";

// The English text as the user reads it.
QString Shown(const QString& english);
// Whether a catalogue is installed (the window's start says so); without
// one every text shows as it is, unlooked-up.
void SetTranslated(bool translatedNow);

// Templates texts are made from: their literal parts with %1..%9 between,
// ("%i" stands for %1), or a prefix the argument follows ("Saved data to " + file), marked by
// `prefix`. Each must also stand where lupdate finds it
// (QT_TRANSLATE_NOOP with kTextContext).
void RegisterTemplates(const QStringList& templates);
void RegisterPrefixes(const QStringList& prefixes);
// A template registered and given back, to be filled in with arg():
// Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, in use")).arg(n).
QString Template(const char* source);

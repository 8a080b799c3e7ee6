#pragma once

// A setting given on the command line (--set NAME=VALUE), set as a user
// would set it in the window: typed into a text field key by key (each key
// through the field's key rule, the change rules as the text changes) and
// the field left (its exit rule); an item picked from a list; a box
// ticked or cleared.

#include "base/outcome.h"

#include <QString>

#include <functional>

class Fields;

// Sets "NAME=VALUE". A failure carries the reason: an unknown name, a
// field the rules keep from being changed now, a key or an item the field
// does not take. What the rules said meanwhile (a report, a log line) goes
// where the form's lines go; the caller takes it as their refusal.
// `typed` is called once the keys are in, before the field is left: what
// the change rules said of the text half typed ("2", "20", …) is no
// refusal of the value.
Outcome SetField(Fields& f, const QString& assignment, const std::function<void()>& typed = {});

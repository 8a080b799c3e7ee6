#pragma once

class Fields;

// Binds every editing rule to its field's events: change rules to every
// text change, click rules to every state change, list rules to the user's
// pick, exit rules to leaving the field, key filters to typed characters.
void BindEditingRules(Fields& f);

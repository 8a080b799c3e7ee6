#pragma once

class Fields;

// Takes the pager's own chip settings from the outgoing image into the
// fields, so that a write gives them back as the pager had them.
void TakeHardwareSettings(Fields& f);

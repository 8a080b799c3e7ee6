#pragma once

// A transfer's outcome on a label: a programmed pager in one look (a tick,
// white on green), a failed one in another (a cross, white on red), plain
// without the colour too. The label's "succeeded" property says which.

class QLabel;
class QString;

void ShowOutcome(QLabel* label, bool ok, const QString& text);

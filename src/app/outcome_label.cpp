#include "app/outcome_label.h"

#include <QLabel>

void ShowOutcome(QLabel* label, bool ok, const QString& text)
{
  label->setText((ok ? QStringLiteral("\u2714 ") : QStringLiteral("\u2716 ")) + text);
  label->setStyleSheet(ok ? QStringLiteral("QLabel { color: white; background: #1b7a2f;"
                                           " font-weight: bold; padding: 2px 8px; }")
                          : QStringLiteral("QLabel { color: white; background: #b3261e;"
                                           " font-weight: bold; padding: 2px 8px; }"));
  label->setProperty("succeeded", ok);
}

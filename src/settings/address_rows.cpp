#include "settings/address_rows.h"

#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {
const QString kTones = QStringLiteral("ABCD");
}

void Method28aClick(Fields& f)
{
  const bool individual = f.check("method28a")->isChecked();
  for (QChar x : kTones) {
    f.label(QStringLiteral("LblUrgentCall") + x)->setVisible(individual);
    for (int n = 1; n <= 8; ++n)
      f.check(QStringLiteral("UrgentCall%1%2").arg(n).arg(x))->setVisible(individual);
  }
  f.label("LblUrgentCallType")->setVisible(!individual);
  f.list("urgcalltype")->setVisible(!individual);
}

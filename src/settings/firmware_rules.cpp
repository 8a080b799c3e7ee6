/*
 * Turns the major and minor version held in the fields into control states by fixed thresholds, so
 * a changed version shows only after another call.
 */
#include "settings/firmware_rules.h"

#include "base/toolkit.h"
#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>

void ApplyFirmwareVersion(Fields& f)
{
  const int v = f.PagerFirmwareMajor;
  const int r = f.PagerFirmwareMinor;
  if (v < 3)
    tk::SetChecked(f.check("useInternalBuzzer"), false);
  if (v < 3 || (v == 3 && r < 1))
    tk::SetChecked(f.check("msgInfoMode"), false);
  QComboBox* lowcell = f.list("lowcell");
  tk::SetItemText(lowcell, 1,
                  (v == 3 && r > 1) || v > 3
                      ? QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "120 sec"))
                      : QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "16 sec")));
  // With nothing selected, the item just renamed becomes the choice.
  if (lowcell->currentIndex() < 0)
    tk::SelectItem(lowcell, 1);
  f.widget("msgInfoMode")->setEnabled((v == 3 && r > 0) || v > 3);
  QComboBox* pll = f.list("pll");
  // Versions 3.0, 3.3 and 4.0 enable the list; 3.1, 3.2 and 2.9 disable it, which forces item 0
  // below.
  pll->setEnabled((v == 3 && r == 0) || (v == 3 && r > 2) || v > 3);
  if (!pll->isEnabled())
    tk::SelectItem(pll, 0);
  f.widget("useInternalBuzzer")->setEnabled(v > 2);
}

/*
 * Each rule reads a control's present state and sets only enabled flags from it, never a value, so
 * running it again gives the same result.
 */
#include "settings/interlocks.h"

#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>

void ContrastUnlockClick(Fields& f)
{
  f.widget("contrast")->setEnabled(f.check("contrastUnlock")->isChecked());
}

void RepeatCallCheckChange(Fields& f)
{
  // Index -1, an empty selection, also passes.
  f.widget("repeatcallreject")->setEnabled(f.list("repeatcallcheck")->currentIndex() < 2);
}

void PrivateFunControlClick(Fields& f)
{
  const bool on = f.check("privateFunControl")->isChecked();
  f.widget("delMenu")->setEnabled(on);
  f.widget("delall_w_unread")->setEnabled(on);
}

void OtaKillCmdClick(Fields& f)
{
  QCheckBox* kill = f.check("otaKillCmd");
  if (!kill->isChecked())
    kill->setEnabled(false);
}

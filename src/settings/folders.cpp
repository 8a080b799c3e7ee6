/*
 * Keeps the folder check boxes, titles and lengths in step with each other as they are edited.
 * msgtypeChange opens the first folder of each chain, pubboxactClick opens or closes those after
 * it, and it and pubboxlengthExit trim a length by what TotalLengthExcess reports. Nothing is
 * stored here: each call reads the controls afresh.
 */
#include "settings/folders.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "image/folder_slots.h"
#include "settings/field_names.h"
#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

using namespace names;

namespace {

constexpr int kPublic = 1; // msgtype item

bool IsLastOfGroup(int k)
{
  // k runs across both chains, so with eight to a chain folders 7 and 15 are the last ones.
  return k % kFoldersPerGroup == kFoldersPerGroup - 1;
}

void SetFolderEnabled(Fields& f, int k, bool box, bool fields)
{
  f.widget(FolderActive(k))->setEnabled(box);
  f.widget(FolderTitle(k))->setEnabled(fields);
  f.widget(FolderLength(k))->setEnabled(fields);
}

} // namespace

void msgtypeChange(Fields& f)
{
  bool anyPublic = false;
  for (int n = 1; n <= kRows; ++n) {
    const QComboBox* type = f.list(MsgType(n));
    // A disabled row does not count, even if its type is public.
    anyPublic = anyPublic || (type->currentIndex() == kPublic && type->isEnabled());
  }
  if (!anyPublic) {
    for (int k = 0; k < kFolders; ++k) {
      tk::SetChecked(f.check(FolderActive(k)), false);
      SetFolderEnabled(f, k, false, false);
    }
    return;
  }
  f.widget(FolderActive(0))->setEnabled(true);
  f.widget(FolderActive(kFoldersPerGroup))->setEnabled(true);
}

uint64_t TotalLengthExcess(const Fields& f)
{
  int64_t total = 0;
  for (int k = 0; k < kFolders; ++k)
    if (f.check(FolderActive(k))->isChecked())
      total += tk::StrToInt(f.edit(FolderLength(k))->text());
  return total > kFolderSlots ? uint64_t(total - kFolderSlots) : 0;
}

void pubboxactClick(Fields& f, int k)
{
  QCheckBox* box = f.check(FolderActive(k));
  if (box->isChecked()) {
    // The box is already checked, so the total includes this folder: 95 slots used elsewhere and
    // 10 wanted give an excess of 6 and a length of 4. With 99 used elsewhere the excess equals
    // the wanted 10 and the folder is refused.
    const uint64_t excess = TotalLengthExcess(f);
    QLineEdit* length = f.edit(FolderLength(k));
    const int64_t wanted = tk::StrToInt(length->text());
    if (wanted > 0 && uint64_t(wanted) > excess) {
      f.widget(FolderTitle(k))->setEnabled(true);
      length->setEnabled(true);
      if (!IsLastOfGroup(k))
        SetFolderEnabled(f, k + 1, true, true);
      if (excess > 0) {
        tk::SetText(length, QString::number(wanted - int64_t(excess)));
        f.AppendLog(LogMessages[MsgFolderTrimmed]);
      }
    } else {
      tk::SetChecked(box, false);
      f.AppendLog(LogMessages[MsgFolderRefused]);
    }
    return;
  }

  f.widget(FolderTitle(k))->setEnabled(false);
  f.widget(FolderLength(k))->setEnabled(false);
  // Equal quotients keep the loop inside the chain: unchecking folder 5 closes 6 and 7 and stops
  // before 8.
  for (int later = k + 1; later < kFolders && later / kFoldersPerGroup == k / kFoldersPerGroup;
       ++later) {
    tk::SetChecked(f.check(FolderActive(later)), false);
    SetFolderEnabled(f, later, false, false);
  }
}

void pubboxlengthExit(Fields& f, int k)
{
  QLineEdit* length = f.edit(FolderLength(k));
  const int value = tk::StrToInt(length->text());
  if (value == 0) {
    f.AppendLog(LogMessages[MsgLengthOneOrGreater]);
    tk::SetFocus(length);
    return;
  }
  const uint64_t excess = TotalLengthExcess(f);
  // Only a checked folder's length counts in the total, and a trim never
  // leaves less than one slot: settings loaded with more than 99 in all
  // stay over the total, and the encoder refuses them.
  if (excess == 0 || !f.check(FolderActive(k))->isChecked())
    return;
  // With an excess of 6, a length of 10 becomes 4, while 3 becomes 1 and the total stays 4 over.
  const int64_t trimmed = std::max<int64_t>(1, int64_t(value) - int64_t(excess));
  if (trimmed == value)
    return;
  tk::SetText(length, QString::number(trimmed));
  f.AppendLog(LogMessages[MsgFolderTrimmed]);
}

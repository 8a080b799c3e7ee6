/*
 * Fills the fields of a form with one fixed set of values that the codec and CSV tests send
 * through an image or a file and then compare, so a setting that is lost or lands in the wrong
 * place shows up as a difference. Part of the order matters, because some fields decide whether
 * others are stored or may be set. Message types therefore come before folders, and the OTA kill
 * box is enabled before it is checked. Texts often fill their slot to the last byte, which brings
 * out a wrong length.
 */
#pragma once

// Settings that differ from the defaults in every stored field.

#include "base/toolkit.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/folders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

// A configuration that touches every stored field.
inline void MakeBusy(Fields& f)
{
  tk::SetText(f.edit("serial"), "SN4711AB");
  tk::SetText(f.edit("rangetime"), "600");
  tk::SetChecked(f.check("outrangespecial"), true);
  tk::SelectItem(f.list("lcd_opa"), 4);
  // While this is set the encoder stores no urgcalltype, so it has to be off for item 2 below to
  // survive a round trip.
  tk::SetChecked(f.check("method28a"), false);
  tk::SelectItem(f.list("urgcalltype"), 2);
  tk::SelectItem(f.list("backlight"), 3);
  // Seven different patterns, so two that change places are noticed.
  const char* tones[] = {"0123", "4567", "89AB", "CDEF", "F00D", "BEEF", "1A2B"};
  for (int i = 0; i < 7; ++i)
    tk::SetText(f.edit(names::kTonePatterns[i]), tones[i]);
  tk::SelectItem(f.list("msgdisptime"), 4);
  tk::SelectItem(f.list("alerttime"), 6);
  // A hold time other than 0 makes the decoder put lcd_on_time back to item 0; with 0 here, item 5
  // below is kept.
  tk::SetText(f.edit("lcdholdtime"), "0");
  tk::SelectItem(f.list("lcd_on_time"), 5);
  tk::SelectItem(f.list("lcd_off_time"), 8);
  tk::SelectItem(f.list("menulanguage"), 10);
  tk::SelectItem(f.list("language"), 9);
  tk::SetText(f.edit("contrast"), "63");
  tk::SelectItem(f.list("autospace"), 0);
  tk::SetChecked(f.check("rejectBadMsg"), true);
  tk::SelectItem(f.list("pubcallno"), 1);
  tk::SelectItem(f.list("lowcell"), 0);
  tk::SetChecked(f.check("unreadRemind"), true);
  tk::SelectItem(f.list("numset"), 1);
  tk::SelectItem(f.list("pubfoldermode"), 1);
  // Leading zeros show whether the passcode is kept as characters; read as a number it would come
  // back as 42.
  tk::SetText(f.edit("password"), "0042");
  tk::SetChecked(f.check("handProgram"), false);
  tk::SetChecked(f.check("msgInfoMode"), true);
  tk::SelectItem(f.list("dateformat"), 2);
  tk::SetChecked(f.check("ota"), true);
  tk::SelectItem(f.list("repeatcallcheck"), 2);
  tk::SelectItem(f.list("lcd_fosc"), 7);
  tk::SelectItem(f.list("lcd_tc"), 4);
  tk::SelectItem(f.list("lcd_bias"), 1);
  tk::SetChecked(f.check("useInternalBuzzer"), true);
  tk::SelectItem(f.list("cmbNameDisplay"), 1);
  tk::SetChecked(f.check("showPowerOffMenu"), false);
  // The box is disabled while OTA kill is off, as the decoder test expects, so it is enabled
  // first.
  f.widget("otaKillCmd")->setEnabled(true);
  tk::SetChecked(f.check("otaKillCmd"), true);
  tk::SetChecked(f.check("mostRecentMsg"), true);
  tk::SetChecked(f.check("lockVibrate"), true);
  tk::SetChecked(f.check("chargerBeepRemind"), false);
  tk::SetChecked(f.check("permission1"), true);
  tk::SetChecked(f.check("permission8"), true);
  // 0xA4 is 164 and is stored as it stands; a value below the range, such as 0x9F, would be
  // replaced by 0xB6 in the image.
  tk::SetText(f.edit("overheatVoltage"), "0xA4");
  tk::SetText(f.edit("hellomsg1"), "HELLO TECHNIC!");
  // Row 1 gets items 1, 2, 3, 0 and row 2 gets 2, 3, 0, 1, so a shift by one tone or one row
  // changes the result.
  for (int n = 1; n <= names::kRows; ++n)
    for (int t = 0; t < 4; ++t)
      tk::SelectItem(f.list(names::Format(n, t)), (n + t) % 4);
  // The number is hexadecimal with two digits: folder 10 starts as "BOX 0a TTL" and is cut to the
  // nine characters a title can hold, "BOX 0a TT".
  for (int k = 0; k < 16; ++k)
    tk::SetText(f.edit(names::FolderTitle(k)),
                QString("BOX %1 TTL").arg(k, 2, 16, QChar('0')).left(9));
  // Rows 2 and 7 public, row 5 out of use.
  tk::SelectItem(f.list("msgtype2"), 1);
  tk::SelectItem(f.list("msgtype7"), 1);
  tk::SetChecked(f.check("addr5en"), false);
  // Applies the new message types before any folder is checked; without a public row the folders
  // would be closed.
  msgtypeChange(f);
  // The lengths add up to 69, within the limit of 99. A folder needs the one before it, and folder
  // 8 heads a chain of its own, so 0 to 2 and 8 to 9 are valid runs in this order.
  const std::pair<int, const char*> folders[] = {
      {0, "10"}, {1, "20"}, {2, "5"}, {8, "30"}, {9, "4"}};
  for (const auto& [k, length] : folders) {
    tk::SetText(f.edit(names::FolderLength(k)), length);
    tk::SetChecked(f.check(names::FolderActive(k)), true);
  }
  tk::SelectItem(f.list("urgcallmode"), 1);
  tk::SetChecked(f.check("qsound"), true);
  tk::SetChecked(f.check("capcodeNameDisplay"), true);
  tk::SetChecked(f.check("privateFunControl"), false);
  tk::SetChecked(f.check("autobacklight"), true);
  tk::SetChecked(f.check("delall_w_unread"), false);
  tk::SelectItem(f.list("delMenu"), 0);
  tk::SelectItem(f.list("repeatcallreject"), 4);
  tk::SelectItem(f.list("channelspace"), 2);
  tk::SelectItem(f.list("pll"), 2);
  // Lies on the raster of the spacing and chip chosen above, so it reads back unchanged.
  tk::SetText(f.edit("channelfreq"), "250.01250");
  // Full seven-digit texts, some with leading zeros, stay the same when a load pads the addresses.
  const char* addresses[] = {"0000008", "2007663", "2007672", "2045055",
                             "2045064", "2097143", "0123456", "1000001"};
  for (int n = 1; n <= names::kRows; ++n)
    tk::SetText(f.edit(names::Address(n)), addresses[n - 1]);
  tk::SetChecked(f.check("bs2_option"), true);
  tk::SetChecked(f.check("end_of_msg"), true);
  tk::SelectItem(f.list("clko"), 1);
  tk::SelectItem(f.list("baudrate"), 1);
  tk::SelectItem(f.list("polarity"), 1);
  tk::SetText(f.edit("bs1"), "17");
  tk::SetText(f.edit("bs3"), "58");
  tk::SelectItem(f.list("filter_strength"), 4);
  tk::SelectItem(f.list("error_rate"), 6);
  // These 40 characters fill bytes 307 to 346, right up to the first tone name at 347.
  tk::SetText(f.edit("otaKillMsg"), "SERVICE ENDED - PLEASE RETURN THE PAGER!");
  for (int n = 1; n <= names::kRows; ++n) {
    for (int t = 0; t < 4; ++t) {
      // Row 1 checks its third tone, row 2 its second, and row 3 its first and fourth, so the
      // pattern moves from row to row.
      tk::SetChecked(f.check(names::UrgentCall(n, t)), (n * 4 + t) % 3 == 0);
      tk::SetText(f.edit(names::ToneName(n, t)),
                  QString("Tone %1%2 name 16").arg(n).arg(names::kTones[t]).left(16));
    }
    // Exactly 16 characters, the whole slot, so the stored name has no zero after it.
    tk::SetText(f.edit(names::CapcodeName(n)), QString("Address name %1!!").arg(n).left(16));
  }
}

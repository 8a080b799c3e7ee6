#pragma once

// Control names of the families of alike fields.

#include "image/folder_slots.h"

#include <QString>

namespace names {

inline const QString kTones = QStringLiteral("ABCD");
inline constexpr int kRows = 8;
inline constexpr int kFoldersPerGroup = 8;

// Address row n = 1..8, tone t = 0..3.
inline QString Address(int n)
{
  return QStringLiteral("address%1").arg(n);
}
inline QString Frame(int n)
{
  return QStringLiteral("frame%1").arg(n);
}
inline QString AddrEn(int n)
{
  return QStringLiteral("addr%1en").arg(n);
}
inline QString AutoInc(int n)
{
  return QStringLiteral("autoinc%1").arg(n);
}
inline QString Permission(int n)
{
  return QStringLiteral("permission%1").arg(n);
}
inline QString MsgType(int n)
{
  return QStringLiteral("msgtype%1").arg(n);
}
inline QString Format(int n, int t)
{
  return QStringLiteral("addr%1format%2").arg(n).arg(kTones[t]);
}
inline QString UrgentCall(int n, int t)
{
  return QStringLiteral("UrgentCall%1%2").arg(n).arg(kTones[t]);
}
inline QString CapcodeName(int n)
{
  return QStringLiteral("Capcode%1Name").arg(n);
}
inline QString ToneName(int n, int t)
{
  return QStringLiteral("Capcode%1Tone%2").arg(n).arg(kTones[t]);
}

// Folder k = 0..15: suffix is the upper-case hexadecimal digit of k.
inline QString FolderSuffix(int k)
{
  return QString::number(k, 16).toUpper();
}
inline QString FolderActive(int k)
{
  return QStringLiteral("pubboxact") + FolderSuffix(k);
}
inline QString FolderTitle(int k)
{
  return QStringLiteral("pubbox") + FolderSuffix(k);
}
inline QString FolderLength(int k)
{
  return QStringLiteral("pubboxlength") + FolderSuffix(k);
}

// The seven tone pattern fields, in image order.
inline const QString kTonePatterns[7] = {
    QStringLiteral("tonepatternA"),    QStringLiteral("tonepatternB"),
    QStringLiteral("tonepatternC"),    QStringLiteral("tonepatternD"),
    QStringLiteral("tonepatternPon"),  QStringLiteral("tonepatternLcell"),
    QStringLiteral("tonepatternUcall")};

} // namespace names

#pragma once

// Control names of the families of alike fields.

#include "image/folder_slots.h"

#include <QString>

#include <array>

namespace names {

// The rules look fields up by these names thousands of times per load; each
// family's names are made once and handed out as shared copies. A number
// outside the family still gets its (unknown) name.
template <int Count, class Make> QString Cached(int i, Make make)
{
  static const std::array<QString, Count> table = [&] {
    std::array<QString, Count> names;
    for (int j = 0; j < Count; ++j)
      names[j] = make(j);
    return names;
  }();
  return i >= 0 && i < Count ? table[i] : make(i);
}

inline const QString kTones = QStringLiteral("ABCD");
inline constexpr int kRows = 8;

// The same for the (row, tone) families.
inline constexpr int kRowToneNames = (kRows + 1) * 4;
template <class Make> QString CachedPair(int n, int t, Make make)
{
  if (n < 0 || n > kRows || t < 0 || t >= 4)
    return make(n, t);
  return Cached<kRowToneNames>(n * 4 + t, [make](int i) { return make(i / 4, i % 4); });
}

inline constexpr int kFoldersPerGroup = 8;

// Address row n = 1..8, tone t = 0..3.
inline QString Address(int n)
{
  return Cached<kRows + 1>(n, [](int i) { return QStringLiteral("address%1").arg(i); });
}
inline QString Frame(int n)
{
  return Cached<kRows + 1>(n, [](int i) { return QStringLiteral("frame%1").arg(i); });
}
inline QString AddrEn(int n)
{
  return Cached<kRows + 1>(n, [](int i) { return QStringLiteral("addr%1en").arg(i); });
}
inline QString AutoInc(int n)
{
  return Cached<kRows + 1>(n, [](int i) { return QStringLiteral("autoinc%1").arg(i); });
}
inline QString Permission(int n)
{
  return Cached<kRows + 1>(n, [](int i) { return QStringLiteral("permission%1").arg(i); });
}
inline QString MsgType(int n)
{
  return Cached<kRows + 1>(n, [](int i) { return QStringLiteral("msgtype%1").arg(i); });
}
inline QString Format(int n, int t)
{
  return CachedPair(n, t, [](int row, int tone) {
    return QStringLiteral("addr%1format%2").arg(row).arg(kTones[tone]);
  });
}
inline QString UrgentCall(int n, int t)
{
  return CachedPair(n, t, [](int row, int tone) {
    return QStringLiteral("UrgentCall%1%2").arg(row).arg(kTones[tone]);
  });
}
inline QString CapcodeName(int n)
{
  return Cached<kRows + 1>(n, [](int i) { return QStringLiteral("Capcode%1Name").arg(i); });
}
inline QString ToneName(int n, int t)
{
  return CachedPair(n, t, [](int row, int tone) {
    return QStringLiteral("Capcode%1Tone%2").arg(row).arg(kTones[tone]);
  });
}

// Folder k = 0..15: suffix is the upper-case hexadecimal digit of k.
inline QString FolderSuffix(int k)
{
  return QString::number(k, 16).toUpper();
}
inline QString FolderActive(int k)
{
  return Cached<16>(k, [](int i) { return QStringLiteral("pubboxact") + FolderSuffix(i); });
}
inline QString FolderTitle(int k)
{
  return Cached<16>(k, [](int i) { return QStringLiteral("pubbox") + FolderSuffix(i); });
}
inline QString FolderLength(int k)
{
  return Cached<16>(k, [](int i) { return QStringLiteral("pubboxlength") + FolderSuffix(i); });
}

// The seven tone pattern fields, in image order.
inline const QString kTonePatterns[7] = {
    QStringLiteral("tonepatternA"),    QStringLiteral("tonepatternB"),
    QStringLiteral("tonepatternC"),    QStringLiteral("tonepatternD"),
    QStringLiteral("tonepatternPon"),  QStringLiteral("tonepatternLcell"),
    QStringLiteral("tonepatternUcall")};

} // namespace names

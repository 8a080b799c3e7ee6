#pragma once

// What a series hands out, one set per pager accepted in any cradle: the
// next pager number, each address moved on by its row's step, and with a
// serial step the next serial. No two pagers get the same set; a failed
// pager's set goes to the next pager accepted.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct PagerSet {
  int number = 0;                   // the pager number it gets
  std::array<QString, 8> addresses; // as the address fields hold them
  QString serial;                   // empty: the form's own is kept
};

// The addresses of a set that are numbers (an empty row holds none), as
// the registry reserves them.
std::vector<uint32_t> AddressNumbers(const std::array<QString, 8>& addresses);
// A serial of digits moved on by `by`, as wide as it was (leading zeros
// kept); any other text as it is.
QString SerialMovedOn(const QString& serial, qint64 by);

class SeriesAllocator {
public:
  // The first set numbers the pager after `numberBefore` and holds the
  // addresses and the serial as given; the kth moves each address on by k
  // times its step (an empty or non-numeric address stays as it is); each
  // new set's serial of digits is the one before moved on by `serialStep`
  // (0: the serial is left).
  SeriesAllocator(int numberBefore, const std::array<QString, 8>& addresses,
                  const std::array<int, 8>& steps, const QString& serial, int serialStep);

  // A set given back first (the lowest number), else the next new one.
  PagerSet Take();
  // The number the set Take() gives next has.
  int NextNumber() const;
  // A set whose pager was not programmed, for the next pager.
  void GiveBack(const PagerSet& set);
  // The set's serial is taken (another series holds it, a pager carries
  // it): the next serial instead.
  void PassOverSerial(PagerSet& set);

private:
  PagerSet Make(int k) const;
  std::vector<PagerSet>::const_iterator LowestReturned() const;

  int numberBefore_;
  std::array<QString, 8> addresses_;
  std::array<int, 8> steps_;
  QString serial_;
  int serialStep_;
  int next_ = 0;
  qint64 nextSerial_ = 0;
  std::vector<PagerSet> returned_;
};

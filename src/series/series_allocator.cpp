/*
 * Hands out numbered sets computed from the starting values and a running count, so nothing is
 * stored per set except those given back. Take() empties the returned sets first, lowest number
 * first, and only then makes a new one. Serials run on a counter of their own, apart from the set
 * count, because one set can use up several.
 */
#include "series/series_allocator.h"

#include <algorithm>

namespace {

bool Digits(const QString& text)
{
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
}

// Moved on by `by`, as wide as it was (leading zeros kept).
QString MovedOn(const QString& text, qint64 by)
{
  const QString trimmed = text.trimmed();
  if (by == 0 || !Digits(trimmed))
    return text;
  // The old length is only a minimum width: "0099" moved on by 1 gives "0100", but "99" gives
  // "100".
  return QStringLiteral("%1").arg(trimmed.toLongLong() + by, int(trimmed.size()), 10,
                                  QLatin1Char('0'));
}

} // namespace

std::vector<uint32_t> AddressNumbers(const std::array<QString, 8>& addresses)
{
  std::vector<uint32_t> numbers;
  // Text that does not parse as a 32-bit unsigned number is skipped, so positions here need not
  // match the rows.
  for (const QString& address : addresses)
    if (bool number = false; address.trimmed().toUInt(&number), number)
      numbers.push_back(address.trimmed().toUInt());
  return numbers;
}

SeriesAllocator::SeriesAllocator(int numberBefore, const std::array<QString, 8>& addresses,
                                 const std::array<int, 8>& steps, const QString& serial,
                                 int serialStep)
    : numberBefore_(numberBefore), addresses_(addresses), steps_(steps), serial_(serial),
      serialStep_(serialStep)
{
}

PagerSet SeriesAllocator::Make(int k) const
{
  PagerSet set;
  set.number = numberBefore_ + k + 1;
  for (size_t row = 0; row < addresses_.size(); ++row)
    set.addresses[row] = MovedOn(addresses_[row], qint64(k) * steps_[row]);
  return set;
}

std::vector<PagerSet>::const_iterator SeriesAllocator::LowestReturned() const
{
  // Gives end() when nothing was returned, so callers check for empty before dereferencing.
  return std::min_element(returned_.begin(), returned_.end(),
                          [](const PagerSet& a, const PagerSet& b) { return a.number < b.number; });
}

int SeriesAllocator::NextNumber() const
{
  return returned_.empty() ? numberBefore_ + next_ + 1 : LowestReturned()->number;
}

PagerSet SeriesAllocator::Take()
{
  if (!returned_.empty()) {
    const auto lowest = LowestReturned();
    // Copied before the erase, which invalidates the iterator. A returned set keeps the serial it
    // had.
    PagerSet set = *lowest;
    returned_.erase(lowest);
    return set;
  }
  PagerSet set = Make(next_++);
  PassOverSerial(set);
  return set;
}

void SeriesAllocator::PassOverSerial(PagerSet& set)
{
  // With serial "0007" and step 2, successive calls give "0007", "0009", "0011".
  if (serialStep_ > 0)
    set.serial = MovedOn(serial_, nextSerial_++ * serialStep_);
}

QString SerialMovedOn(const QString& serial, qint64 by)
{
  return MovedOn(serial, by);
}

void SeriesAllocator::GiveBack(const PagerSet& set)
{
  returned_.push_back(set);
}

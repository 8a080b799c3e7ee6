#pragma once

// The paging system's subscriber list from the registry: which pager holds
// which address, as a CSV file a spreadsheet opens safely.

#include "registry/registry.h"

#include <QByteArray>

#include <vector>

// One line per enabled address of each pager (its latest entry): serial,
// pager number, row, address, name, and whether the address is marked
// shared.
QByteArray SubscriberListCsv(const std::vector<RegistryEntry>& pagers,
                             const std::vector<uint32_t>& shared);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>

// A search index beside the product store (URUN.idx): every product's name
// and stock code upper-cased by Turkish rules, in name order, and a trigram
// full-text table over them. It is built from URUN.dbs, which stays as the
// accounting side delivered it, and stamped with that file's size and time:
// when the store is replaced the stamp no longer fits and the searches use
// the plain statement until the index is built again.
namespace StockSearchIndex {

QString pathFor(const QString& urunDbs);
// True when the index exists and was built from the store as it is now.
bool isCurrent(const QString& urunDbs);
// Builds into a file beside it and renames it over the old index; takes
// seconds on a large store, so it runs off the window thread.
bool build(const QString& urunDbs, QString* error);
// Builds the index of a store fetched beside `urunDbs` (before it replaces
// it) into a file of its own; gives that file and where it goes once the
// store is swapped in, or nothing when the build failed. The index carries
// the fetched file's stamp, which the rename of the store keeps.
std::optional<std::pair<QString, QString>> buildForFetched(const QString& fetchedUrun, const QString& urunDbs);
// Builds only when the index is missing or stale; true when it is current.
bool refresh(const QString& urunDbs, QString* error);

// How far the build of the store's index has come, 0 to 100, while one runs
// in this process; nullopt when none runs for it (the window then says the
// index is being prepared only while that is true).
std::optional<int> buildProgress(const QString& urunDbs);

// Held while a search reads the store with the plain statement: a build in
// this process waits between its pieces until no such search runs, so the
// searches right after a store is swapped in keep the machine to themselves.
class PlainSearchScope {
public:
    PlainSearchScope();
    ~PlainSearchScope();
    PlainSearchScope(const PlainSearchScope&) = delete;
    PlainSearchScope& operator=(const PlainSearchScope&) = delete;
};

} // namespace StockSearchIndex

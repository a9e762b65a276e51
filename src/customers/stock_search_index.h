#pragma once

#include <QString>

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
// Builds only when the index is missing or stale; true when it is current.
bool refresh(const QString& urunDbs, QString* error);

} // namespace StockSearchIndex

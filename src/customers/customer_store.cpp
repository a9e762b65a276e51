#include "customers/customer_store.h"

#include "config/localdb.h"
#include "customers/search_pattern.h"

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

Customer customerFrom(const DbRows& rows)
{
    Customer c;
    c.id = rows.text(QStringLiteral("id"));
    c.kod = rows.text(QStringLiteral("kod"));
    c.unvan = rows.text(QStringLiteral("unvan"));
    c.yet = rows.text(QStringLiteral("yet"));
    c.vno = rows.text(QStringLiteral("vno"));
    c.vd = rows.text(QStringLiteral("vd"));
    c.tel = rows.text(QStringLiteral("tel"));
    c.adres = rows.text(QStringLiteral("adres"));
    c.sehir = rows.text(QStringLiteral("sehir"));
    c.ack = rows.text(QStringLiteral("ack"));
    c.efat = rows.text(QStringLiteral("efat"));
    return c;
}

QVariantList fieldValues(const Customer& c)
{
    return {c.unvan, c.yet, c.vno, c.vd, c.tel, c.adres, c.sehir, c.ack};
}

} // namespace

bool CustomerStore::search(const QString& text, QList<Customer>* found, QString* error, bool* storeMissing) const
{
    found->clear();
    if (storeMissing)
        *storeMissing = false;
    if (text.isEmpty())
        return true;
    const QString pattern = containsPattern(text);
    try {
        LocalDb db(m_path);
        try {
            db.run(QStringLiteral("select id from cari limit 0"));
        } catch (const DbError&) {
            if (storeMissing)
                *storeMissing = true;
            throw;
        }
        for (DbRows rows = db.run(QStringLiteral("select * from cari where UPPER(unvan) LIKE ? ESCAPE '\\'"
                                                 " or UPPER(kod) LIKE ? ESCAPE '\\'"),
                                  {pattern, pattern});
             !rows.eof(); rows.next())
            found->append(customerFrom(rows));
    } catch (const DbError& e) {
        if (storeMissing && e.code() == DbError::kGeneralFailure)
            *storeMissing = true;
        return fail(error, e.message());
    }
    return true;
}

bool CustomerStore::insert(Customer* customer, QString* error) const
{
    try {
        LocalDb db(m_path);
        db.run(QStringLiteral("INSERT INTO cari (id, kod, unvan, yet, vno, vd, tel, adres, sehir, ack, efat)"
                              " VALUES (NULL, '', ?, ?, ?, ?, ?, ?, ?, ?, '')"),
               fieldValues(*customer));
        customer->id = QString::number(db.lastInsertId());
        customer->kod.clear();
        customer->efat.clear();
    } catch (const DbError& e) {
        return fail(error, e.message());
    }
    return true;
}

bool CustomerStore::update(const Customer& customer, QString* error) const
{
    try {
        LocalDb db(m_path);
        QVariantList values = fieldValues(customer);
        values << customer.id;
        db.run(QStringLiteral("UPDATE cari SET unvan=?, yet=?, vno=?, vd=?, tel=?, adres=?, sehir=?, ack=?"
                              " where id=?"),
               values);
        if (db.changes() != 1)
            return fail(error, QStringLiteral("Cari kart bulunamadı, değişiklik kaydedilmedi."));
    } catch (const DbError& e) {
        return fail(error, e.message());
    }
    return true;
}

bool CustomerStore::remove(const QString& id, QString* error) const
{
    try {
        LocalDb db(m_path);
        db.run(QStringLiteral("DELETE FROM cari where id=?"), {id});
    } catch (const DbError& e) {
        return fail(error, e.message());
    }
    return true;
}

QString efatWord(const QString& efat)
{
    if (efat == QLatin1String("1"))
        return QStringLiteral("EFatura");
    if (efat == QLatin1String("2"))
        return QStringLiteral("EArsiv");
    return QString();
}

QString tagOfWord(const QString& word)
{
    if (word == QLatin1String("EFatura"))
        return QStringLiteral("1");
    if (word == QLatin1String("EArsiv"))
        return QStringLiteral("2");
    return QString();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customer_store.h"

#include "config/localdb.h"
#include "customers/search_pattern.h"
#include "sales/sale_model.h"

#include <algorithm>

namespace {

// Writes the text only when the caller passed a pointer. It always returns false, so callers can
// write `return fail(...)`.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// False, naming the column, when the row lacks one of the customer's columns.
bool readCustomer(const DbRows& rows, Customer* c, QString* error)
{
    static const QStringList columns = {
        QStringLiteral("id"), QStringLiteral("kod"), QStringLiteral("unvan"), QStringLiteral("yet"),
        QStringLiteral("vno"), QStringLiteral("vd"), QStringLiteral("tel"), QStringLiteral("adres"),
        QStringLiteral("sehir"), QStringLiteral("ack"), QStringLiteral("efat")};
    // This runs for every row read, so a table without one of the eleven columns stops the search
    // at its first row.
    if (!rows.hasFields(columns, error))
        return false;
    c->id = rows.text(QStringLiteral("id"));
    c->kod = rows.text(QStringLiteral("kod"));
    c->unvan = rows.text(QStringLiteral("unvan"));
    c->yet = rows.text(QStringLiteral("yet"));
    c->vno = rows.text(QStringLiteral("vno"));
    c->vd = rows.text(QStringLiteral("vd"));
    c->tel = rows.text(QStringLiteral("tel"));
    c->adres = rows.text(QStringLiteral("adres"));
    c->sehir = rows.text(QStringLiteral("sehir"));
    c->ack = rows.text(QStringLiteral("ack"));
    c->efat = rows.text(QStringLiteral("efat"));
    return true;
}

// The order matters. These are the insert's eight placeholders after its two literals, and the
// update's first eight; update appends the id as the ninth.
QVariantList fieldValues(const Customer& c)
{
    return {c.unvan, c.yet, c.vno, c.vd, c.tel, c.adres, c.sehir, c.ack};
}

} // namespace

bool CustomerStore::search(const QString& text, QList<Customer>* found, QString* error, bool* storeMissing) const
{
    // Cleared first so that results from an earlier call never mix in.
    found->clear();
    if (storeMissing)
        *storeMissing = false;
    // Empty text finds nothing and succeeds without opening the store.
    if (text.isEmpty())
        return true;
    const QString pattern = containsPattern(text);
    LocalDb db(m_path);
    // This zero-row probe separates a store or table that cannot be reached from a failing search.
    // Any failure here sets storeMissing.
    if (const DbRows probe = db.run(QStringLiteral("select id from cari limit 0")); probe.failed()) {
        if (storeMissing)
            *storeMissing = true;
        return fail(error, probe.failure().message);
    }
    // Both columns are upper-cased in SQL and the pattern is already upper-cased, so the match
    // ignores letter case. The one pattern is bound twice, once for unvan and once for kod.
    DbRows rows = db.run(QStringLiteral("select * from cari where UPPER(unvan) LIKE ? ESCAPE '\\'"
                                        " or UPPER(kod) LIKE ? ESCAPE '\\'"),
                         {pattern, pattern});
    for (; !rows.eof(); rows.next()) {
        Customer c;
        if (!readCustomer(rows, &c, error))
            return false;
        found->append(c);
    }
    // A failure after the rows sets storeMissing only when its kind is StoreUnreachable. Any other
    // failure counts as a failing search.
    if (rows.failed()) {
        if (storeMissing && rows.failure().kind == DbFailure::StoreUnreachable)
            *storeMissing = true;
        return fail(error, rows.failure().message);
    }
    return true;
}

bool CustomerStore::insert(Customer* customer, QString* error) const
{
    LocalDb db(m_path);
    // The NULL id lets the store assign the row number, and kod and efat are stored empty.
    const DbRows inserted = db.run(QStringLiteral("INSERT INTO cari (id, kod, unvan, yet, vno, vd, tel, adres, sehir,"
                                                  " ack, efat) VALUES (NULL, '', ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                                   fieldValues(*customer));
    if (inserted.failed())
        return fail(error, inserted.failure().message);
    // Read on the same open connection before `db` goes out of scope, so it is this insert's row
    // number.
    customer->id = QString::number(db.lastInsertId());
    customer->kod.clear();
    customer->efat.clear();
    return true;
}

bool CustomerStore::update(const Customer& customer, QString* error) const
{
    LocalDb db(m_path);
    QVariantList values = fieldValues(customer);
    values << customer.id;
    const DbRows updated = db.run(QStringLiteral("UPDATE cari SET unvan=?, yet=?, vno=?, vd=?, tel=?, adres=?, sehir=?,"
                                                 " ack=? where id=?"),
                                  values);
    if (updated.failed())
        return fail(error, updated.failure().message);
    // A change count other than one means no row has this id, so the edit counts as not saved.
    if (db.changes() != 1)
        return fail(error, QStringLiteral("Cari kart bulunamadı, değişiklik kaydedilmedi."));
    return true;
}

// Success depends only on the statement running, since the number of rows deleted is not checked.
bool CustomerStore::remove(const QString& id, QString* error) const
{
    LocalDb db(m_path);
    const DbRows removed = db.run(QStringLiteral("DELETE FROM cari where id=?"), {id});
    if (removed.failed())
        return fail(error, removed.failure().message);
    return true;
}

QString customerRefusal(const Customer& c)
{
    // Trimmed first, so a title made only of spaces is refused too.
    if (c.unvan.trimmed().isEmpty())
        return QStringLiteral("Cari kart kaydedilmedi: UNVANI boş olamaz.");
    return QString();
}

// Worked example: 12345678950. The odd places sum to 1+3+5+7+9=25 and the even places to
// 2+4+6+8=20. Then (25*7-20)%10 = 5, the tenth digit. The first ten digits sum to 50, so the
// eleventh digit is 0.
bool isValidTckn(const QString& number)
{
    if (number.size() != 11 || number.at(0) == u'0')
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (number.at(i) < u'0' || number.at(i) > u'9')
            return false;
        d[i] = number.at(i).unicode() - u'0';
    }
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The difference can be negative; for example, odd 1 and even 29 give -22. C++ % then gives
    // -2, and adding 10 and taking %10 again maps that to 8.
    const int tenth = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    return d[9] == tenth && d[10] == sum % 10;
}

QString customerWarning(const Customer& c)
{
    // Trimmed, so surrounding spaces neither raise a warning nor reach the digit checks.
    const QString number = c.vno.trimmed();
    if (number.isEmpty())
        return QString();
    const bool digits = std::all_of(number.begin(), number.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    // A ten-digit number passes on its length alone, with no check-digit test.
    if (digits && number.size() == 10)
        return QString();
    if (digits && number.size() == 11 && isValidTckn(number))
        return QString();
    QString why = QStringLiteral("VERGİ NO \"") + number + QStringLiteral("\" geçerli görünmüyor: ");
    // Eleven digits reach here only when the check digits failed, so the message names that reason
    // instead of the length.
    if (digits && number.size() == 11)
        why += QStringLiteral("T.C. kimlik numarasının kontrol haneleri tutmuyor.");
    else
        why += QStringLiteral("vergi numarası 10, T.C. kimlik numarası 11 rakamdan oluşur.");
    return why + QStringLiteral("\nYine de kaydedilsin mi?");
}

QString efatWord(const QString& efat)
{
    // Any other value, including an empty one, has no status word.
    if (efat == QLatin1String("1"))
        return QStringLiteral("EFatura");
    if (efat == QLatin1String("2"))
        return QStringLiteral("EArsiv");
    return QString();
}

SaleCustomer saleCustomerOf(const Customer& c)
{
    SaleCustomer customer;
    customer.ckod = c.kod;
    customer.unvn = c.unvan;
    customer.yet = c.yet;
    customer.vno = c.vno;
    customer.vd = c.vd;
    customer.tel = c.tel;
    customer.adr = c.adres;
    customer.shr = c.sehir;
    // Any efat other than "1" or "2" clears the tag instead of keeping its raw value.
    const bool electronic = c.efat == QLatin1String("1") || c.efat == QLatin1String("2");
    // Always the chosen customer's own kind, never the one before it.
    customer.tag = electronic ? c.efat : QString();
    return customer;
}

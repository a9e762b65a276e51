#pragma once

#include <QString>

// The keys of kopruSetting.ini (section "kopru") that the sales side reads
// when it connects to the register.
struct RegisterSettings {
    QString aktif;   // "1": connect to the register
    QString baryaz;  // "1": print barcodes on the register receipt
    QString cihaz;   // device text as listed by the register
    QString giderp;  // "1": returns go through the register
    QString bankIndex[3];   // banka1index..banka3index
    QString bankCaption[3]; // banka1tex..banka3tex; empty hides that bank

    static RegisterSettings read(const QString& kopruSettingIni);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the reader of messages from the register bridge: the
// frame reader on the raw bytes, the message reader on each text, and the
// sale flow on the texts one after another.
#include "register/bridge_frames.h"
#include "register/bridge_protocol.h"
#include "register/register_sale_flow.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    BridgeFrames frames;
    frames.append(bytes);
    while (const auto text = frames.next())
        BridgeProtocol::read(*text);

    // A folder that does not exist: the flow's file steps fail quietly.
    RegisterSaleFlow flow(QStringLiteral("/nonexistent-kasapro-fuzz/okcsonfis.tkm"));
    RegisterSettings settings;
    settings.aktif = QStringLiteral("1");
    settings.bankCaption[0] = QStringLiteral("Banka");
    settings.bankIndex[0] = QStringLiteral("0");
    flow.connectRegister(settings);
    flow.receiveMessage(QStringLiteral("EslemeOk|"));
    RegisterSale sale;
    sale.grandTotal = QStringLiteral("10,00");
    flow.openSale(sale);
    flow.sendSale();
    flow.choosePayment(RegisterPayment::Card1);
    for (const QByteArray& line : bytes.split('\n')) {
        flow.receiveMessage(QString::fromUtf8(line));
        flow.pollPayment();
        flow.cancelPayment(0);
    }
    return 0;
}

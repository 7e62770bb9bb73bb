#include "session/DrawWorksBiu04.h"

#include "comm/Biu03Connection.h"
#include "session/DepthController.h"

#include <bit>

namespace depth {

DrawWorksBiu04::DrawWorksBiu04(Biu03Connection* link, const DrawworksLayers& layers, DepthController* parent)
    : QObject(parent)
    , BiuConnectable(link)
    , m_layers(layers)
{
    if (connection)
        connect(connection, &Biu03Connection::onIccData, this, &DrawWorksBiu04::onCounterChanged);
}

void DrawWorksBiu04::setCounter(uint32_t counter)
{
    if (connection)
        connection->setIccCounter(std::bit_cast<int32_t>(counter));
}

void DrawWorksBiu04::setLayers(const DrawworksLayers& layers)
{
    m_layers = layers.isValid() ? layers : DrawworksLayers::defaultTable();
}

void DrawWorksBiu04::onCounterChanged(uint counter)
{
    if (counter == m_lastCounter)
        return;
    m_lastCounter = counter;
    // The unit's 32 bits are a signed count: below its start it wraps to large values.
    emit blockPosChanged(m_layers.height(std::bit_cast<int32_t>(counter)));
}

} // namespace depth

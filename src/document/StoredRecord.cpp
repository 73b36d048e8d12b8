/*
 * Writes the model object behind a bridge item through its own stream into a fresh byte buffer, so
 * two such snapshots compare byte for byte.
 */
#include "document/StoredRecord.h"

#include <memory>

#include "bridge/CNonVisualDataItem.h"
#include "model/CNonVisual.h"
#include "model/foundation/GXDataStream.h"

namespace ch {

std::vector<std::uint8_t> storedRecord(const CNonVisualDataItem& item)
{
    CNonVisual* model = item.getSourceItem();
    // An item without a model object gives an empty record.
    if (!model) return {};
    auto buffer = std::make_shared<GXDataStream::Buffer>();
    GXDataStream stream;
    stream.setDataObject(buffer);
    model->PutStream(&stream);
    stream.setDataObject(nullptr);
    return std::move(*buffer);
}

} // namespace ch

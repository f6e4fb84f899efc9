/*
 * Joins the event store to the uploader: Record writes an event as pending, Deliver reads it back
 * by id and queues it, and the callback made in the constructor marks it delivered once uploaded.
 */
#include "game/services/analytics/AnalyticsService.h"

namespace Quillfen::Purrvale {

AnalyticsService::AnalyticsService(const std::filesystem::path& dataFolder, std::string collectorUrl)
    : m_store(dataFolder) {
    if (!collectorUrl.empty())
        m_uploader = std::make_unique<EventUploader>(std::move(collectorUrl),
                                                     [this](std::int64_t id) { m_store.MarkDelivered(id); });
}

std::int64_t AnalyticsService::Record(std::string_view eventName, const AnalyticsParameters& parameters) {
    return m_store.AppendPending(eventName, parameters);
}

void AnalyticsService::Deliver(std::int64_t id) {
    // With no uploader, delivery is the mark alone.
    if (!m_uploader) {
        m_store.MarkDelivered(id);
        return;
    }
    if (auto event = m_store.Find(id))
        m_uploader->Upload(std::move(*event));
}

} // namespace Quillfen::Purrvale

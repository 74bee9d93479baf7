/*
 * Starts a short-lived libmpv core with null outputs, reads two of its list properties and ends it
 * again. Each property arrives as a node tree, which is flattened into unique strings.
 */
#include "MpvCodecs.h"

#include "MpvLog.h"

#include <clocale>
#include <cstring>
#include <mpv/client.h>

namespace {

// The string values of `key` in a node list of maps, or the strings of a plain list.
QStringList strings(const mpv_node& node, const char* key)
{
    QStringList out;
    if (node.format != MPV_FORMAT_NODE_ARRAY) return out;
    for (int i = 0; i < node.u.list->num; ++i) {
        const mpv_node& item = node.u.list->values[i];
        if (!key && item.format == MPV_FORMAT_STRING) out << QString::fromUtf8(item.u.string);
        // Without a key the loop must turn back here, since strcmp below cannot take null.
        if (!key || item.format != MPV_FORMAT_NODE_MAP) continue;
        for (int k = 0; k < item.u.list->num; ++k)
            if (std::strcmp(item.u.list->keys[k], key) == 0
                && item.u.list->values[k].format == MPV_FORMAT_STRING)
                out << QString::fromUtf8(item.u.list->values[k].u.string);
    }
    // Several decoders may name the same codec: h264, hevc, h264 becomes h264, hevc, in first-seen
    // order.
    out.removeDuplicates();
    return out;
}

QStringList property(mpv_handle* mpv, const char* name, const char* key)
{
    mpv_node node;
    if (mpv_get_property(mpv, name, MPV_FORMAT_NODE, &node) < 0) return {};
    QStringList out = strings(node, key);
    // The strings are copies by now, so they outlive the node.
    mpv_free_node_contents(&node);
    return out;
}

}

MpvCodecs::Lists MpvCodecs::query()
{
    std::setlocale(LC_NUMERIC, "C"); // libmpv refuses to start under other number formats
    mpv_handle* mpv = mpv_create();
    if (!mpv) return {};
    // Set before mpv_initialize, which would otherwise already read the user's configuration.
    for (const auto& [name, value] : { std::pair { "vo", "null" }, { "ao", "null" }, { "config", "no" },
             { "load-scripts", "no" }, { "terminal", "no" }, { "ytdl", "no" } })
        MpvLog::checked(mpv_set_option_string(mpv, name, value), "set_option", name);
    Lists lists;
    if (MpvLog::checked(mpv_initialize(mpv), "initialize") >= 0) {
        lists.decoders = property(mpv, "decoder-list", "codec");
        lists.demuxers = property(mpv, "demuxer-lavf-list", nullptr);
    }
    // Reached after a failed initialize too, with both lists still empty.
    MpvLog::destroy(mpv);
    return lists;
}

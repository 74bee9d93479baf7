#pragma once

#include "SettingRow.h"

// The keys the settings loaders read, one table per file, in load order.
namespace SettingsCatalogue {

// The edition's settings file, positions 1-179 (134 and 135 from Poll.ini), then
// the keys added since, from 180 on.
std::span<const SettingRow> editionKeys();
// Each group's share of those keys, kept beside its settings.
std::span<const SettingRow> playoutEditionKeys();
std::span<const SettingRow> scrollEditionKeys();
std::span<const SettingRow> nowNextEditionKeys();
std::span<const SettingRow> newsEditionKeys();
std::span<const SettingRow> positionsEditionKeys();
std::span<const SettingRow> feedsEditionKeys();
std::span<const SettingRow> alertEditionKeys();
std::span<const SettingRow> controlEditionKeys();
std::span<const SettingRow> loudnessEditionKeys();
std::span<const SettingRow> distributionEditionKeys();
// The category folders and names and the spot-ad folder of the program folder's copy.
std::span<const SettingRow> categoryKeys();
// chlogo.ini: logos 1-4 and the watermark.
std::span<const SettingRow> logoKeys();
// The live inputs and their chroma keys, from the edition's settings file.
std::span<const SettingRow> liveInputKeys();

}

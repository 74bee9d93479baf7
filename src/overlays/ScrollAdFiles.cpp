#include "ScrollAdFiles.h"

namespace {
std::unique_ptr<ScrollAdFiles>& installed()
{
    static std::unique_ptr<ScrollAdFiles> files;
    return files;
}
}

ScrollAdFiles::~ScrollAdFiles() = default;

ScrollAdFiles& ScrollAdFiles::get()
{
    std::unique_ptr<ScrollAdFiles>& files = installed();
    if (!files) files = std::make_unique<ScrollAdFiles>();
    return *files;
}

void ScrollAdFiles::install(std::unique_ptr<ScrollAdFiles> files) { installed() = std::move(files); }

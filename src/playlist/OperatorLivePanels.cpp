#include "OperatorLivePanels.h"

namespace {
OperatorLivePanels::Builder& builder()
{
    static OperatorLivePanels::Builder registered;
    return registered;
}
}

OperatorLivePanels::~OperatorLivePanels() = default;

void OperatorLivePanels::setBuilder(Builder b) { builder() = std::move(b); }

OperatorLivePanels* OperatorLivePanels::build(frmMovieData& window)
{
    return builder() ? builder()(window) : nullptr;
}

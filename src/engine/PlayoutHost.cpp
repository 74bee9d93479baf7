/*
 * Defines the host interface's virtual destructor, so implementations can be destroyed through it.
 */
#include "PlayoutHost.h"

PlayoutHost::~PlayoutHost() = default;

/*
 * Issues each object's id and clears its shared life flag on destruction, so surviving handles
 * read null.
 */
#include "platform/core/Object.h"

namespace Platform {
namespace {
int g_nextInstanceId = 1;
}

Object::Object()
    : m_life(std::make_shared<LifeToken>()), m_lifeView(m_life), m_instanceId(g_nextInstanceId++) {}

Object::~Object() {
    m_life->alive = false;
}

}  // namespace Platform

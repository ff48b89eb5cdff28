/*
 * Hands out the current game session: that of the calling thread's innermost ThreadSessionScope,
 * else the one all threads share.
 */
#include "level/session.h"

#include "platform/files.h"

namespace {
thread_local GameSession* tSession = nullptr;
}

GameSession& Session() {
  static GameSession session;
  return tSession ? *tSession : session;
}

ThreadSessionScope::ThreadSessionScope() : before_(tSession) { tSession = &own_; }
// Scopes must end innermost first, or tSession is left pointing into a destroyed one.
ThreadSessionScope::~ThreadSessionScope() { tSession = before_; }

std::string GameSession::NamesFolder() const {
  return NamesBeside.empty() ? platform::LevelFileFolder(LevelPath) : NamesBeside;
}

/*
 * Holds the one GameSession all callers share, built on first use.
 */
#include "level/session.h"

GameSession& Session() {
  static GameSession session;
  return session;
}

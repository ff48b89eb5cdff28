#!/bin/sh
# Starts the game from its program folder, which lies in ../lib/varnok.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/varnok/varnok" "$@"

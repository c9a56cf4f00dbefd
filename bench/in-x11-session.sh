# Sourced first by the bench scripts that drive a desktop: starts the calling script again, with
# its arguments, inside a private X11 session (Xvfb + openbox + D-Bus). Sets $root.
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QUORVEL_BENCH_IN_SESSION:-}" ]; then
  export QUORVEL_BENCH_IN_SESSION=1
  exec "$root/tests/x11/run-in-x11-session.sh" "$0" "$@"
fi

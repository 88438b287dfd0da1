# Sourced by the benchmarks that open windows.
#
#   on_xvfb NAME "TOOL..." ARG...
#
# Runs the calling script again, with ARG..., under a private X server of its
# own, unless it already runs under the one it started (MOX_<NAME>_ON_XVFB).
# Says which tool is missing, with status 1, when one of TOOL... or
# xvfb-run is not installed.
on_xvfb() {
  local name=$1 tools=$2 guard tool
  shift 2
  guard="MOX_${name^^}_ON_XVFB"
  [[ -n "${!guard:-}" ]] && return 0
  for tool in xvfb-run $tools; do
    command -v "$tool" >/dev/null || {
      echo "$name: $tool is not installed"
      exit 1
    }
  done
  export "$guard=1"
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" bash "${BASH_SOURCE[1]}" "$@"
}

# Shared by the tests of the repository's grep checks (sourced). planted_check CHECK REPO CASE...
# copies the source folders of REPO into a temporary tree and runs REPO/scripts/CHECK on it: the
# copy must pass as it stands; then each case 'file|line|refuse' plants the line as line 2 of the
# file, and the check must refuse it naming file:2 (refuse 1) or still pass (refuse 0).
# Returns 1 when any of that went otherwise.
planted_check() {
  local check="$1" repo="$2"
  shift 2
  local work
  work=$(mktemp -d)
  for d in platform tessaly velmora ombrel engine world characters gui screens game tools tests; do
    [ -d "$repo/$d" ] && cp -r "$repo/$d" "$work/"
  done
  local fail=0 out="$work/out.txt"
  if ! "$repo/scripts/$check" "$work" >"$out" 2>&1; then
    echo "the copy of the tree fails as it stands:"; cat "$out"; fail=1
  fi
  local c file line refuse got
  for c in "$@"; do
    IFS='|' read -r file line refuse <<<"$c"
    mkdir -p "$work/$(dirname "$file")"
    printf '// planted\n%s\n' "$line" >"$work/$file"
    if "$repo/scripts/$check" "$work" >"$out" 2>&1; then got=0; else got=1; fi
    if [ "$got" != "$refuse" ]; then
      echo "$file with '$line': expected $([ "$refuse" = 1 ] && echo refused || echo accepted)"
      cat "$out"
      fail=1
    elif [ "$refuse" = 1 ] && ! grep -q "$file:2" "$out"; then
      echo "$file with '$line': refused without naming the file and line"; cat "$out"; fail=1
    fi
    rm "$work/$file"
  done
  rm -rf "$work"
  return $fail
}

#!/bin/sh
# Plants symlinks from outside Wine, which shows a folder link as a reparse point
# (its own CreateSymbolicLinkA makes none), and runs the command given with
# KELD_PLANTED_TREE naming the tree: former/planted -> ../outside, linked -> outside,
# elsewhere -> outside.
set -eu
tree=$(mktemp -d "${TMPDIR:-/tmp}/keld-links-XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/former" "$tree/outside"
printf elsewhere >"$tree/outside/secret.ini"
printf mine >"$tree/former/own.ini"
ln -s ../outside "$tree/former/planted"
ln -s outside "$tree/linked"
ln -s outside "$tree/elsewhere"
KELD_PLANTED_TREE="Z:$tree" "$@"

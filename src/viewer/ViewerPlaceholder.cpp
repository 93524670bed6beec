// The viewer window's sources live in this folder.

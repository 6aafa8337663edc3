-- One open match per player, kept by the database itself: a new match replaces the open one
-- in one statement, and two starts of one player collide on that row.
DELETE FROM open_matches WHERE game_key NOT IN (SELECT MAX(game_key) FROM open_matches GROUP BY uid);
DROP INDEX open_matches_by_player;
CREATE UNIQUE INDEX open_matches_one_per_player ON open_matches (uid);

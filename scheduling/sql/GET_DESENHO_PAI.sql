-- The drawing code of the position itself; null when there is no such position.
CREATE FUNCTION GET_DESENHO_PAI(p_posicao integer) RETURNS citext
LANGUAGE sql STABLE AS $$
    SELECT p.bruta FROM cadpos p WHERE p.auto = p_posicao ORDER BY p.auto LIMIT 1
$$;

-- Whether a seller belongs to a user's team.
CREATE FUNCTION GET_VENDEDOR_MINHA_EQUIPE(usuario integer, vendedor integer) RETURNS smallint
LANGUAGE sql STABLE AS $$
SELECT CASE WHEN EXISTS (SELECT 1 FROM cadusuven v JOIN cadusu u ON u.id_usu = v.id_usuario
                          WHERE v.id_usuario = GET_VENDEDOR_MINHA_EQUIPE.usuario
                            AND v.vendedor = GET_VENDEDOR_MINHA_EQUIPE.vendedor)
            THEN 1 ELSE 0 END::smallint
$$;

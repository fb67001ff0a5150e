-- Whether a withdrawal of QTD may be booked while negative stock is locked: 1, or 0 with the
-- reason in MENSAGEM. The location checked when none is given is the one ESTOQUE books an exit
-- at (the lowest exit location of the company, else its lowest location). A missing name in the
-- message reads as empty, so a refusal always carries its three lines.
CREATE FUNCTION VALIDABAIXAESTOQUE(p_produto text, p_empresa integer, p_almoxarifado integer, p_lote text,
                                   p_qtd double precision, OUT retorno integer, OUT mensagem text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    nao_estoque integer := 0;
    travar integer := 0;
    todas integer := 0;
    baixa_lote integer := 0;
    ignora integer;
    descricao citext;
    empresa integer;
    localest integer;
    lote citext := p_lote;
    desc_local citext;
    fantasia citext;
    estoque numeric;
BEGIN
    retorno := 1;
    SELECT c.naoestoque, c.travarestneg, c.esttodasempresas, c.baixaloteest
    INTO nao_estoque, travar, todas, baixa_lote FROM cadpar c LIMIT 1;
    IF NOT FOUND THEN
        nao_estoque := 0;
        travar := 0;
        todas := 0;
        baixa_lote := 0;
    END IF;
    -- a null parameter makes its test false
    IF nao_estoque <> 0 OR travar = 0 THEN
        RETURN;
    END IF;
    SELECT p.ingtravarestneg, p.descricao INTO ignora, descricao FROM cadpro p WHERE p.codigo = p_produto::citext LIMIT 1;
    IF ignora = 1 THEN
        RETURN;
    END IF;
    IF todas = 0 THEN
        empresa := p_empresa;
        localest := p_almoxarifado;
        IF localest = 0 THEN
            SELECT min(l.idlocal) INTO localest FROM cadlocest l WHERE l.idempresa = p_empresa AND l.saidalocest <> 0;
            IF localest IS NULL THEN
                SELECT min(l.idlocal) INTO localest FROM cadlocest l WHERE l.idempresa = p_empresa;
            END IF;
            localest := coalesce(localest, 0);
        END IF;
        SELECT l.descricao INTO desc_local FROM cadlocest l WHERE l.idlocal = localest LIMIT 1;
        SELECT e.empfan INTO fantasia FROM cademp e WHERE e.codigo = p_empresa LIMIT 1;
    END IF;
    IF baixa_lote = 0 THEN
        lote := NULL;
    END IF;
    SELECT coalesce(sum(CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END), 0) INTO estoque
    FROM cadmovest m
    WHERE m.produto = p_produto::citext
      AND (empresa IS NULL OR m.idempresa = empresa)
      AND (localest IS NULL OR m.idlocal = localest)
      AND (lote IS NULL OR m.loteest = lote);
    IF p_qtd > estoque THEN
        retorno := 0;
        mensagem := 'Produto: ' || coalesce(p_produto, '') || ' - ' || coalesce(descricao, '') || E'\r\n'
            || CASE WHEN todas = 0
                    THEN '(Empresa: ' || coalesce(fantasia, '') || ' - Almoxarifado: ' || coalesce(desc_local, '')
                    ELSE '(Empresa: Todas' END
            || CASE WHEN baixa_lote <> 0 THEN ' - Lote: ' || coalesce(p_lote, '') ELSE '' END
            || ')' || E'\r\n'
            || 'Qtd. Solicitada: ' || vk_texto_float(p_qtd) || ' - Qtd. Estoque: ' || vk_texto_float(estoque::double precision);
    END IF;
END
$$;
